#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(RendererChoiceTest, OnlyMesasSoftwareRasterisersCountAsDrawingOnTheCpu) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SdlPlatform::IsSoftwareRasteriser(c.glRenderer), c.software)
            << c.glRenderer;
    }
}

// The real program on a virtual display, whose GL is always Mesa's rasteriser: on its own the
// game draws without GL, and STILLFRAME_RENDERER has the last word.
TEST(RendererChoiceTest, AVirtualDisplayGetsTheSoftwareRendererUnlessToldOtherwise) {
    if (std::system("command -v xvfb-run >/dev/null") != 0) {
        GTEST_SKIP() << "needs xvfb-run (scripts/packages.sh installs it)";
    }
    testing_support::TempFolder folder("renderer-choice");
    const std::string data = (folder.Path() / "data").string();
    std::ofstream(folder.Path() / "runs.sh")
        << "for choice in '' gl software vulkan; do\n"
           "  echo \"== $choice\"\n"
           // Mesa's GL leaves leaks at exit that LeakSanitizer cannot tell from ours.
           "  STILLFRAME_RENDERER=$choice ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \"$1\" "
           "--data-dir \"$2\" --quit-after-first-frame 2>&1\n"
           "done\n";
    const std::string command =
        "unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION; "
        "timeout 120 xvfb-run -a -s '-screen 0 1024x1280x24' bash " +
        (folder.Path() / "runs.sh").string() + " " + STILLFRAME_APP_BINARY + " " + data + " > " +
        (folder.Path() / "out.txt").string() + " 2>&1";
    std::system(command.c_str());
    std::ostringstream text;
    text << std::ifstream(folder.Path() / "out.txt").rdbuf();
    const std::string out = text.str();

    // Each run: the choice's line, then the frame drawn with it.
    const auto run = [&out](const std::string& choice) {
        const size_t start = out.find("== " + choice + "\n");
        const size_t end = out.find("== ", start + 3);
        return start == std::string::npos ? std::string() : out.substr(start, end - start);
    };
    const std::string unset = run(""), gl = run("gl"), software = run("software"),
                      unknown = run("vulkan");
    EXPECT_NE(unset.find("Renderer: software, without GL"), std::string::npos) << out;
    EXPECT_NE(unset.find("(software renderer)"), std::string::npos) << out;
    EXPECT_NE(gl.find("Renderer: opengl (llvmpipe"), std::string::npos) << out;
    EXPECT_NE(gl.find("(opengl renderer)"), std::string::npos) << out;
    EXPECT_NE(software.find("Renderer: software, without GL (asked for by STILLFRAME_RENDERER)"),
              std::string::npos)
        << out;
    EXPECT_NE(unknown.find("STILLFRAME_RENDERER is \"vulkan\"; it may be gl or software"),
              std::string::npos)
        << out;
    EXPECT_NE(unknown.find("(software renderer)"), std::string::npos) << out;
}

}  // namespace
