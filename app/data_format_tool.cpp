/*
 * Brings each named JSON file to the exact text the formatter gives for it, or in check mode only
 * prints the names of those that differ. The engine is built just for its component registry,
 * which both register calls fill before any file is formatted. A failing file is reported and
 * skipped, so the others still get their turn, while the result stays 1.
 */
#include "app/data_format_tool.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include "engine/data/data_formatter.h"
#include "engine/data/field_writer.h"
#include "engine/render/material.h"
#include "engine/render/model_part.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "game/core/game_components.h"

namespace app {
namespace {

bool ReadText(const std::string& file, std::string& text) {
    // Binary mode keeps the line endings as they are on disk, so the comparison in Run sees the
    // real bytes.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

}  // namespace

int DataFormatTool::Run(const std::vector<std::string>& files, bool check) {
    engine::Engine engine(_assetsRoot);
    engine::RegisterEngineComponents(engine.Registry());
    game::RegisterGameComponents(engine.Registry());
    engine::DataFormatter formatter(engine.Registry());
    engine::Material defaultMaterial;
    engine::FieldWriter writer;
    // The default values come from default-constructed objects, so they follow the engine's own
    // initial values without a second list to maintain here.
    formatter.AddListDefaults("materials", writer.Write(defaultMaterial));
    engine::ModelPart defaultPart;
    formatter.AddListDefaults("parts", writer.Write(defaultPart));

    int status = 0;
    for (const std::string& file : files) {
        std::string text;
        std::string canonical;
        std::string error;
        if (!ReadText(file, text)) {
            _err << "carfactory: " << file << ": cannot read the file\n";
            status = 1;
            continue;
        }
        if (!formatter.Format(text, canonical, error)) {
            _err << "carfactory: " << file << ": " << error << "\n";
            status = 1;
            continue;
        }
        // A file that already matches is not opened for writing and prints nothing.
        if (canonical == text) {
            continue;
        }
        if (check) {
            _out << file << "\n";
            status = 1;
            continue;
        }
        // Opening truncates the old text at once, so it waits until formatting has succeeded.
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << canonical;
        // Flushing pushes buffered bytes out, so a failed write shows here; a failed open ends up
        // here too.
        if (!stream.flush()) {
            _err << "carfactory: " << file << ": cannot write the file\n";
            status = 1;
            continue;
        }
        _out << "formatted " << file << "\n";
    }
    return status;
}

}  // namespace app
