#pragma once

#include "bench/huge_folder_results.h"

#include <vector>

// The table of one folder.
void PrintFolderTable(const FolderMeasurement &measurement);

// How the times grow from one size to the next, and the targets against what was measured.
void PrintSummary(const std::vector<FolderMeasurement> &measurements);
