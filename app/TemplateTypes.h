#pragma once
// Registers every component type that templates and scenes may name: each module's, in layer order.

void RegisterTemplateTypes();
