#pragma once

// A store kept in a folder, one file per database, so that processes changing
// different databases lock and write different files, as real databases share
// nothing: FOLDER/databases/NAME.json holds the database NAME as the one-file
// store's "databases" entry would, and FOLDER/store.json (which may be absent)
// what belongs to no database: the default alias, the client's help lines and
// the faults.

#include <string>
#include <vector>

#include "state.h"

namespace ocisim {

bool is_state_folder(const std::string& path);

// Throws as load_state does.
State load_state_folder(const std::string& folder);

std::string store_file(const std::string& folder);
std::string database_file(const std::string& folder, const std::string& name);

// Every file of the folder's store that holds part of `state`, in the order
// in which a change to all of them takes their locks.
std::vector<std::string> state_folder_files(const std::string& folder, const State& state);

Database load_database_file(const std::string& file, const std::string& name);

// These write each file whole and rename it into place, as save_state does.
void save_database_file(const std::string& file, const std::string& name, const Database& database);
// Writes the parts of `next` that differ from `before`, each to its own file.
void save_changed_parts(const std::string& folder, const State& before, const State& next);

}  // namespace ocisim
