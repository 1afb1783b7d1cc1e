#pragma once

#include <map>
#include <string>

// Named items with their data as text: a registry snapshot's keys and values, say.
using NamedItems = std::map<std::wstring, std::wstring>;

// Whether a line for an item that has gone shows the data it had.
enum class GoneLines { ItemOnly, ItemAndData };

// How `after` differs from `before`, one line an item in the items' order: "gone: <item>" (with
// " = <data>" for GoneLines::ItemAndData), "changed: <item> from <data> to <data>", then
// "added: <item> = <data>"; empty when they hold the same.
std::wstring ItemDifferences(const NamedItems &before, const NamedItems &after, GoneLines gone);
