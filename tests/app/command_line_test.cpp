/*
 * Feeds argument lists to CommandLine::Parse and checks the options or the error text that come
 * back, then runs GameApp and checks its exit code and streams. The GameApp tests fill RunOptions
 * by hand, so they do not depend on the parser. Command lines the parser must refuse sit in one
 * table, each with a part of the message expected for it. The app writes to string streams that
 * the tests own, so its report and its errors can be compared as text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_app.h"

namespace {

using app::CommandLine;

TEST(CommandLineTest, UnderstandsEveryOption) {
    // Both ways of giving a value are mixed on purpose: "--frames=30" joined in one argument, and
    // "--scene" followed by its value as the next argument.
    const app::ParseResult parsed = CommandLine::Parse(
        {"--headless", "--scene", "x.json", "--frames=30", "--frame-time", "0.02", "--seed", "42"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.scenePath, "x.json");
    EXPECT_EQ(parsed.options.frames, 30);
    // 0.02 has no exact float value, so the comparison allows a few units of rounding; 2.5 below
    // is exact and can be compared with ==.
    EXPECT_FLOAT_EQ(parsed.options.frameTime, 0.02f);
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_TRUE(CommandLine::Parse({"--seconds", "2.5"}).options.seconds == 2.5);
    EXPECT_TRUE(CommandLine::Parse({"--help"}).options.showHelp);
}

TEST(CommandLineTest, UnderstandsStrictTemplateAndFormattingRuns) {
    // --strict stands beside --headless because the parser refuses it without --headless or
    // --screenshot, as the table of rejected lines shows.
    const app::ParseResult strict =
        CommandLine::Parse({"--headless", "--strict", "--template", "templates/wheel.json"});
    ASSERT_TRUE(strict.Ok()) << strict.error;
    EXPECT_TRUE(strict.options.strict);
    EXPECT_EQ(strict.options.templatePath, "templates/wheel.json");
    const app::ParseResult format =
        CommandLine::Parse({"--format-data", "a.json", "--check", "b.json"});
    ASSERT_TRUE(format.Ok()) << format.error;
    EXPECT_TRUE(format.options.formatData);
    EXPECT_TRUE(format.options.check);
    // --check takes no value, so the "b.json" after it still counts as a file, and the files keep
    // the order in which they were given.
    EXPECT_EQ(format.options.files, (std::vector<std::string>{"a.json", "b.json"}));
}

TEST(CommandLineTest, UnderstandsAScreenshotRun) {
    const app::ParseResult parsed = CommandLine::Parse(
        {"--headless", "--screenshot", "out.png", "--at=2.5", "--size", "1080x1920"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.screenshotPath, "out.png");
    EXPECT_EQ(parsed.options.screenshotAt, 2.5);
    EXPECT_EQ(parsed.options.width, 1080);
    EXPECT_EQ(parsed.options.height, 1920);
    // A screenshot needs no --headless (it is drawn offscreen either way), and the largest size
    // is accepted.
    const app::ParseResult windowless =
        CommandLine::Parse({"--screenshot", "a.png", "--size", "4096X1"});
    // The capital X separates the two numbers as the small one does, and 4096 and 1 are the two
    // ends of the accepted range.
    ASSERT_TRUE(windowless.Ok()) << windowless.error;
    EXPECT_FALSE(windowless.options.headless);
    EXPECT_EQ(windowless.options.width, 4096);
    EXPECT_EQ(windowless.options.height, 1);
}

TEST(CommandLineTest, UnderstandsTouchFilesTheTraceTheSaveAndTheAutoplayer) {
    const app::ParseResult played = CommandLine::Parse(
        {"--headless", "--input", "in.json", "--record=out.json", "--trace", "--save", "p.json"});
    ASSERT_TRUE(played.Ok()) << played.error;
    EXPECT_EQ(played.options.inputPath, "in.json");
    EXPECT_EQ(played.options.recordPath, "out.json");
    EXPECT_TRUE(played.options.trace);
    EXPECT_EQ(played.options.savePath, "p.json");
    EXPECT_FALSE(played.options.autoplay);
    const app::ParseResult autoplay =
        CommandLine::Parse({"--headless", "--autoplay", "--levels", "3", "--seed", "5"});
    ASSERT_TRUE(autoplay.Ok()) << autoplay.error;
    EXPECT_TRUE(autoplay.options.autoplay);
    EXPECT_EQ(autoplay.options.levels, 3);
    // Without --levels an autoplay run covers one level.
    EXPECT_EQ(CommandLine::Parse({"--autoplay"}).options.levels, 1);
    // The autoplayer may be watched in the window, and recorded.
    EXPECT_TRUE(CommandLine::Parse({"--autoplay", "--record", "r.json"}).Ok());
}

TEST(CommandLineTest, RejectsWhatItCannotUnderstandWithAClearMessage) {
    // Each case needs at least one argument, since the failure text reads arguments[0].
    // messagePart is only a piece of the message, so the wording around it may change freely.
    struct Case {
        std::vector<std::string> arguments;
        std::string messagePart;
    };
    // An empty path counts as a missing one: "--screenshot" alone, with "" after it and as
    // "--screenshot=" must give the same message. Limits are tried one step outside: 4097 for a
    // side of the size, 0 and 1001 for the levels.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a whole number"},
        {{"--frames", "ten"}, "got 'ten'"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--seconds", "soon"}, "--seconds needs a number"},
        {{"--frame-time", "0"}, "--frame-time needs"},
        {{"--scene"}, "--scene needs the path"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--frames", "1", "--seconds", "1"}, "not both"},
        {{"--headless=yes"}, "takes no value"},
        {{"--screenshot"}, "--screenshot needs the path"},
        {{"--screenshot", ""}, "--screenshot needs the path"},
        {{"--screenshot="}, "--screenshot needs the path"},
        {{"--screenshot", "a.png", "--at", "-1"}, "--at needs a number of seconds"},
        {{"--screenshot", "a.png", "--at", "later"}, "got 'later'"},
        {{"--at", "1"}, "--at needs --screenshot"},
        {{"--screenshot", "a.png", "--frames", "3"}, "give no --frames or --seconds"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "got '0x960'"},
        {{"--size", "540x-960"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "4097x10"}, "each 1 to 4096"},
        {{"--size", "x"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "12x34x5"}, "--size needs WIDTHxHEIGHT"},
        {{"--format-data"}, "--format-data needs the files"},
        {{"--check", "a.json"}, "--check goes with --format-data"},
        {{"a.json"}, "unexpected argument 'a.json'"},
        {{"--strict"}, "--strict needs --headless or --screenshot"},
        {{"--strict=1", "--headless"}, "takes no value"},
        {{"--template"}, "--template needs the path"},
        {{"--template", "t.json", "--scene", "s.json"}, "--scene or --template"},
        {{"--input"}, "--input needs the path of a touch file"},
        {{"--record="}, "--record needs the path of the touch file to write"},
        {{"--save", ""}, "--save needs the path of the preferences file"},
        {{"--trace=1"}, "takes no value"},
        {{"--autoplay=yes"}, "takes no value"},
        {{"--levels", "2"}, "--levels goes with --autoplay"},
        {{"--autoplay", "--levels", "0"}, "--levels needs a whole number of levels, 1 to 1000"},
        {{"--autoplay", "--levels", "many"}, "got 'many'"},
        {{"--autoplay", "--levels", "1001"}, "1 to 1000"},
        {{"--autoplay", "--input", "a.json"}, "give --input or --autoplay, not both"},
        {{"--headless", "--autoplay", "--frames", "5"}, "--autoplay stops by itself"},
        {{"--autoplay", "--screenshot", "a.png"}, "--autoplay stops by itself"},
    };
    for (const Case& c : cases) {
        const app::ParseResult parsed = CommandLine::Parse(c.arguments);
        // A line that is wrongly accepted with an empty error fails here too, because no
        // messagePart is empty.
        EXPECT_NE(parsed.error.find(c.messagePart), std::string::npos)
            << "for " << c.arguments[0] << ": " << parsed.error;
    }
}

TEST(GameAppTest, RunsTheGameSceneAndStopsAtTheLimit) {
    std::ostringstream out;
    std::ostringstream err;
    app::RunOptions options;
    options.headless = true;
    options.frames = 30;
    EXPECT_EQ(app::GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options), app::GameApp::EXIT_OK);
    // No frame time is set above, so this also pins the default step: 30 frames in 0.50 s is 1/60
    // s a frame.
    EXPECT_NE(out.str().find("ran 30 frames (0.50 s of game time) of scene \"Game\""),
              std::string::npos)
        << out.str();
    // A good run must leave the error stream empty, warnings included.
    EXPECT_EQ(err.str(), "");
}

TEST(GameAppTest, BrokenSceneFileFailsWithItsNameAndFault) {
    // The stream that writes this file is a temporary, destroyed at the end of its statement; that
    // flushes and closes the file before the app opens it.
    const std::string file = std::string(CARFACTORY_TEST_BINARY_DIR) + "/broken_scene.json";
    { std::ofstream(file) << R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})"; }
    std::ostringstream out;
    std::ostringstream err;
    app::RunOptions options;
    options.headless = true;
    // Bounds the run to one frame should the broken file load after all.
    options.frames = 1;
    options.scenePath = file;
    EXPECT_EQ(app::GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options),
              app::GameApp::EXIT_BAD_DATA);
    EXPECT_NE(err.str().find(file), std::string::npos) << err.str();
    // The JSON pointer counts from 0: the first object, its first component, that component's
    // type. Together with the file name and the unknown type it leads an author straight to the
    // faulty value.
    EXPECT_NE(err.str().find("/objects/0/components/0/type"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("unknown component type \"Nope\""), std::string::npos) << err.str();
}

}  // namespace
