// carfactory --format-data [--check] FILES...: rewrites authored JSON files into their canonical
// form (engine/data/data_formatter.h), with every component type of the engine and the game
// known, or with --check only lists the files that are not in it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

class DataFormatTool {
public:
    DataFormatTool(std::filesystem::path assetsRoot, std::ostream& out, std::ostream& err)
        : _assetsRoot(std::move(assetsRoot)), _out(out), _err(err) {}

    // 0 when every file is (now) canonical; 1 when a file could not be read, parsed or written,
    // or, with `check`, is not canonical (each such file is listed on `out`).
    int Run(const std::vector<std::string>& files, bool check);

private:
    std::filesystem::path _assetsRoot;
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace app
