#pragma once
// Registers every component type that templates and scenes may name.

void RegisterTemplateTypes();
