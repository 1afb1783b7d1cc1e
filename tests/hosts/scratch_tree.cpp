#include "tests/hosts/scratch_tree.h"

#include "tests/support/temp_folder.h"

#include <windows.h>

ScratchTree::ScratchTree() : number_(std::to_wstring(GetCurrentProcessId())), path_(L"C:\\vostrel hosts " + number_) {
  RemoveTree(path_); // what an earlier, killed run of this process number left
  CheckWin32(CreateDirectoryW(path_.c_str(), nullptr) != FALSE, "CreateDirectoryW");
  CheckWin32(CreateDirectoryW((path_ + L"\\sub folder").c_str(), nullptr) != FALSE, "CreateDirectoryW");
  CheckWin32(CreateEmptyFile(path_ + L"\\notes.txt"), "CreateEmptyFile");
}

ScratchTree::~ScratchTree() { RemoveTree(path_); }
