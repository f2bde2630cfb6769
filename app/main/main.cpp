// carfactory: the game's executable.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_format_tool.h"
#include "app/game_app.h"
#include "engine/runtime/headless_driver.h"

namespace {

// Stops the headless and the windowed loops alike.
void OnInterrupt(int) {
    engine::HeadlessDriver::RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
    // Made first so that its startup figures count from the start of the process.
    app::GameApp game(CARFACTORY_ASSETS_DIR, std::cout, std::cerr);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::ParseResult parsed = app::CommandLine::Parse(arguments);
    if (!parsed.Ok()) {
        std::cerr << "carfactory: " << parsed.error << " (see carfactory --help)\n";
        return app::GameApp::EXIT_USAGE;
    }
    if (parsed.options.showHelp) {
        std::cout << app::CommandLine::Usage();
        return app::GameApp::EXIT_OK;
    }
    if (parsed.options.formatData) {
        return app::DataFormatTool(CARFACTORY_ASSETS_DIR, std::cout, std::cerr)
            .Run(parsed.options.files, parsed.options.check);
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    return game.Run(parsed.options);
}
