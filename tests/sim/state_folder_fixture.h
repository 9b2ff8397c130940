#pragma once

// The account store kept in a folder, one file per database, as the fleet
// benchmark keeps it: FOLDER/store.json and FOLDER/databases/NAME.json.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sim_fixture.h"

namespace simtest {

class StateFolder : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        store_ = folder() + "/store";
        std::filesystem::create_directories(store_ + "/databases");
        write_state(base_state());
        ::setenv("OCISIM_STATE", store_.c_str(), 1);
    }

    void write_state(const json& whole) const override {
        json state = whole;
        for (const auto& [name, database] : state.at("databases").items()) {
            std::ofstream(database_file(name)) << database.dump(2);
        }
        state.erase("databases");
        std::ofstream(store_ + "/store.json") << state.dump(2);
    }
    // The store as the one file would hold it.
    json read_state() const override {
        json state = json::parse(std::ifstream(store_ + "/store.json"));
        for (const auto& entry : std::filesystem::directory_iterator(store_ + "/databases")) {
            state["databases"][entry.path().stem().string()] =
                json::parse(std::ifstream(entry.path()));
        }
        return state;
    }
    std::string database_file(const std::string& name) const {
        return store_ + "/databases/" + name + ".json";
    }
    std::string store() const { return store_; }

    // Locks SCOTT on `database` in a process of its own, which it returns.
    // The child lets go of `held`, a lock of the test's that it would share.
    pid_t LockScottElsewhere(const std::string& database, int held) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(held);
            const bool done = attach(database).status == oci::OCI_SUCCESS &&
                              sign_in("system", "manager").status == oci::OCI_SUCCESS &&
                              run("alter user scott account lock").status == oci::OCI_SUCCESS;
            ::_exit(done ? 0 : 1);
        }
        return child;
    }

private:
    std::string store_;
};

}  // namespace simtest
