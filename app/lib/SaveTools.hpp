#pragma once
// `juggle save-show FILE` and `juggle save-write FILE`: the save file as JSON, keyed by the
// member names, for looking at a player's save and for making one by hand.

#include <iosfwd>
#include <string>

namespace app {

/// Prints the save in `file` as one JSON object. Returns 0, or 1 with the reason on one line of
/// `err` when the file is missing or is not a save.
int RunSaveShow(const std::string& file, std::ostream& out, std::ostream& err);

/// Reads one JSON object from `in` and saves it to `file` the way the game does. Keys left out
/// are 0 / false. Returns 0; 2 with one line on `err` and the file untouched for bad JSON, an
/// unknown or repeated key, a value of the wrong type or outside 32 bits; 1 when the save itself
/// fails, with its reason on one line.
int RunSaveWrite(const std::string& file, std::istream& in, std::ostream& err);

} // namespace app
