#pragma once
// Reward item kinds; their value names are the texts the item-kind lookups compare with.

enum class ItemType { Card = 1, ThemeGroup = 2, Tips = 3, Bomb = 4, Token = 5 };
