#include "tests/registration/version_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <vector>

namespace {

// One node of a version record: length, value length, type, key, padding to 32 bits, value,
// padding, children.
struct Node {
  std::wstring key;
  const std::uint8_t *value = nullptr;
  std::size_t valueLength = 0; // in characters for text values
  const std::uint8_t *children = nullptr;
  const std::uint8_t *end = nullptr;
};

std::size_t Align(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

Node ReadNode(const std::uint8_t *start, const std::uint8_t *limit) {
  if (limit - start < 6) {
    throw std::runtime_error("version record node cut short");
  }
  std::uint16_t header[3];
  std::memcpy(header, start, sizeof(header));
  const std::size_t length = header[0];
  if (length < 6 || length > static_cast<std::size_t>(limit - start)) {
    throw std::runtime_error("version record node length out of range");
  }
  Node node;
  node.end = start + length;
  std::size_t offset = 6;
  for (;;) {
    if (offset + 2 > length) {
      throw std::runtime_error("version record key without end");
    }
    wchar_t character;
    std::memcpy(&character, start + offset, 2);
    offset += 2;
    if (character == L'\0') {
      break;
    }
    node.key += character;
  }
  offset = Align(offset);
  node.value = start + offset;
  node.valueLength = header[1];
  const std::size_t valueBytes = header[2] == 1 ? header[1] * 2 : header[1];
  node.children = start + std::min(length, Align(offset + valueBytes));
  return node;
}

std::vector<Node> Children(const Node &parent) {
  std::vector<Node> children;
  for (const std::uint8_t *child = parent.children; child < parent.end;) {
    children.push_back(ReadNode(child, parent.end));
    child = parent.children + Align(static_cast<std::size_t>(children.back().end - parent.children));
  }
  return children;
}

} // namespace

std::map<std::wstring, std::wstring> VersionStrings(const void *record, std::size_t size, const std::wstring &block) {
  const auto *start = static_cast<const std::uint8_t *>(record);
  const Node root = ReadNode(start, start + size);
  for (const Node &table : Children(root)) {
    if (table.key != L"StringFileInfo") {
      continue;
    }
    for (const Node &language : Children(table)) {
      if (language.key != block) {
        continue;
      }
      std::map<std::wstring, std::wstring> strings;
      for (const Node &entry : Children(language)) {
        std::wstring text(entry.valueLength, L'\0');
        std::memcpy(text.data(), entry.value, entry.valueLength * 2);
        text.resize(wcsnlen(text.c_str(), text.size()));
        strings[entry.key] = text;
      }
      return strings;
    }
  }
  throw std::runtime_error("no such string block");
}
