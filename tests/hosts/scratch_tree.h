#pragma once

#include <string>

// A folder of the test's own at the root of drive C:, with a sub-folder "sub folder" and an empty
// file "notes.txt"; removed again with everything in it. Its name is made of lower-case words
// and the process number, so its proper case is known: C:\vostrel Hosts <number>.
class ScratchTree {
public:
  ScratchTree();
  ~ScratchTree();
  ScratchTree(const ScratchTree &) = delete;
  ScratchTree &operator=(const ScratchTree &) = delete;

  std::wstring UpperCasePath() const { return L"C:\\VOSTREL HOSTS " + number_; }
  std::wstring ProperCasePath() const { return L"C:\\vostrel Hosts " + number_; }

private:
  std::wstring number_;
  std::wstring path_;
};
