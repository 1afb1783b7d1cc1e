#include "tests/support/item_differences.h"

std::wstring ItemDifferences(const NamedItems &before, const NamedItems &after, GoneLines gone) {
  std::wstring differences;
  for (const auto &[item, data] : before) {
    const auto found = after.find(item);
    if (found == after.end()) {
      differences.append(L"gone: ").append(item);
      if (gone == GoneLines::ItemAndData) {
        differences.append(L" = ").append(data);
      }
      differences.append(L"\n");
    } else if (found->second != data) {
      differences.append(L"changed: ")
          .append(item)
          .append(L" from ")
          .append(data)
          .append(L" to ")
          .append(found->second)
          .append(L"\n");
    }
  }
  for (const auto &[item, data] : after) {
    if (!before.contains(item)) {
      differences.append(L"added: ").append(item).append(L" = ").append(data).append(L"\n");
    }
  }
  return differences;
}
