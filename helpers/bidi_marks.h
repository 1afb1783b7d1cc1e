#pragma once

#include <string_view>

// Names are shown, never trusted to lay themselves out: a file named "invoice<RLO>txt.exe" would
// otherwise read "invoiceexe.txt" in the list. The bidirectional controls a name holds are shown
// as a visible mark (one character for one, so a label keeps its length and its measure), and a
// shown path that could reorder its neighbours is set apart from them.

// The mark that stands for a bidirectional control: a lozenge, which every UI font the dialog
// uses (Tahoma, MS Shell Dlg, Wine's own) draws.
inline constexpr wchar_t kBidiControlMark = L'\u25CA';

// The embeddings and overrides (U+202A-U+202E), the isolates (U+2066-U+2069) and the
// left-to-right and right-to-left marks (U+200E, U+200F).
bool IsBidiControl(wchar_t character);

// source written to destination, which holds source.size() characters and may be source's own
// storage, with each bidirectional control replaced by kBidiControlMark.
void MarkBidiControlsInto(std::wstring_view source, wchar_t *destination);

// Whether the text holds a character that lays out right to left (Hebrew, Arabic, Syriac, Thaana,
// N'Ko and the others of U+0590-U+08FF, their presentation forms, and the right-to-left scripts
// beyond the BMP), so that shown among other text it could move its neighbours.
bool HoldsRightToLeft(std::wstring_view text);

// The proper case of a name, as the list shows it, with its bidirectional controls marked.
void ShownNameInto(std::wstring_view source, wchar_t *destination);

// The left-to-right isolate and its end, which set a shown path apart from its neighbours.
inline constexpr wchar_t kLeftToRightIsolate = L'\u2066';
inline constexpr wchar_t kPopDirectionalIsolate = L'\u2069';
