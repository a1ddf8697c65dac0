#pragma once

#include <string>
// The model half of start-up, without any window: folders and their globals,
// constant tables, the one default screen (built while the vocabulary is
// still empty, as the window's creation does) and then the vocabulary (as
// the first showing does). Loading the default project is left to the caller.

// Returns false when a data folder could not be created; *failedFolder names it.
bool startModel(std::string* failedFolder = nullptr);
