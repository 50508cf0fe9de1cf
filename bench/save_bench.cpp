// One save point: the save owner writes the record to a real prefs.db (one durable commit)
// in a fresh temporary folder, as a win or a pause does. Reports the wall time per save and
// the file's size after the run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"

namespace {
namespace fs = std::filesystem;

void SavePoint(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "quibble-save-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    platform::Log::SetEcho(false);
    platform::SettingsStore& store = platform::SettingsStore::Main();
    if (!store.Open(dir + "/prefs.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    DataManager owner;
    owner.LoadData();
    int32_t level = 0;
    for (auto _ : state) {
        owner.gameSave->level = ++level;  // every save writes a changed record
        owner.SaveGame();
    }
    store.Close();
    state.counters["prefs_db_bytes"] = static_cast<double>(fs::file_size(dir + "/prefs.db"));
    fs::remove_all(dir);
}

BENCHMARK(SavePoint)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMicrosecond);

}  // namespace
