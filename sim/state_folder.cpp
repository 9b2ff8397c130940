#include "state_folder.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace ocisim {

namespace {

using nlohmann::json;

constexpr const char* kDatabasesFolder = "/databases/";
constexpr const char* kExtension = ".json";

// A database's file holds its entry of the one-file store, so the two forms
// are read and written by one description of the content.
json database_json(const std::string& name, const Database& database) {
    State alone;
    alone.databases.emplace(name, database);
    return state_to_json(alone).at("databases").at(name);
}

json store_json(const State& state) {
    State without_databases = state;
    without_databases.databases.clear();
    json content = state_to_json(without_databases);
    content.erase("databases");
    return content;
}

}  // namespace

bool is_state_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string store_file(const std::string& folder) {
    return folder + "/store.json";
}

std::string database_file(const std::string& folder, const std::string& name) {
    return folder + kDatabasesFolder + name + kExtension;
}

State load_state_folder(const std::string& folder) {
    State state;
    const std::string store = store_file(folder);
    if (std::filesystem::exists(store)) {
        const json content = load_json(store);
        if (content.contains("databases")) {
            throw std::runtime_error(store + ": the databases belong in " + folder +
                                     kDatabasesFolder);
        }
        try {
            state = state_from_json(content);
        } catch (const std::exception& e) {
            throw std::runtime_error(store + ": " + e.what());
        }
    }
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder + kDatabasesFolder, error)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() == kExtension && entry.is_regular_file()) {
            const std::string name = file.stem().string();
            state.databases.emplace(name, load_database_file(file.string(), name));
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        throw std::system_error(error, "cannot read " + folder + kDatabasesFolder);
    }
    return state;
}

std::vector<std::string> state_folder_files(const std::string& folder, const State& state) {
    std::vector<std::string> files;
    if (std::filesystem::exists(store_file(folder))) {
        files.push_back(store_file(folder));
    }
    for (const auto& [name, database] : state.databases) {
        files.push_back(database_file(folder, name));
    }
    return files;
}

Database load_database_file(const std::string& file, const std::string& name) {
    const json content = load_json(file);
    try {
        return state_from_json(json{{"databases", {{name, content}}}}).databases.at(name);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

void save_database_file(const std::string& file, const std::string& name,
                        const Database& database) {
    save_json(file, database_json(name, database));
}

void save_changed_parts(const std::string& folder, const State& before, const State& next) {
    const json store = store_json(next);
    if (store != store_json(before)) {
        save_json(store_file(folder), store);
    }
    for (const auto& [name, database] : next.databases) {
        const auto old = before.databases.find(name);
        json content = database_json(name, database);
        if (old == before.databases.end() || content != database_json(name, old->second)) {
            save_json(database_file(folder, name), content);
        }
    }
}

}  // namespace ocisim
