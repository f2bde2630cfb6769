// Image files the fuzzer (fuzz/png_fuzzer.cpp) turned up, kept in fixtures/ and read as sprites
// and material textures read theirs: a legal file decodes, a broken one is refused with a message
// naming it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/renderer/texture_file.h"

namespace {

using engine::TextureFile;

std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// An empty image data chunk before the real one is legal PNG. The decoder copied zero bytes from
// a null buffer for it (undefined in C, harmless in practice).
TEST(TextureFileFuzzedTest, AnEmptyImageDataChunkBeforeTheDataStillDecodes) {
    TextureFile image;
    std::string why;
    ASSERT_TRUE(
        image.Read(std::filesystem::path(Fixture("empty_first_idat.png")).parent_path(),
                   std::filesystem::path(Fixture("empty_first_idat.png")).filename().string(),
                   TextureFile::MAX_SIDE, why))
        << why;
    ASSERT_EQ(image.Width(), 1);
    ASSERT_EQ(image.Height(), 1);
    const uint8_t* texel = image.Rgba();
    EXPECT_EQ(texel[0], 0);
    EXPECT_EQ(texel[1], 255);
    EXPECT_EQ(texel[2], 0);
    EXPECT_EQ(texel[3], 255);
}

// A 70-byte file whose second image data chunk claims 1.4 GB.
TEST(TextureFileFuzzedTest, AnImageDataChunkLongerThanTheFileIsRefused) {
    TextureFile image;
    std::string why;
    const std::filesystem::path file = Fixture("overlong_chunk.png");
    EXPECT_FALSE(image.Read(std::filesystem::path(file).parent_path(),
                            std::filesystem::path(file).filename().string(), TextureFile::MAX_SIDE,
                            why));
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    EXPECT_EQ(image.Rgba(), nullptr);
}

#if !defined(__SANITIZE_ADDRESS__)
// The address space this process has mapped, in bytes (/proc/self/statm), or 0.
rlim_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Reads overlong_chunk.png with 256 MB more address space than is mapped now; exits 0 when the
// file was refused for anything but a lack of memory.
[[noreturn]] void ReadOverlongChunkUnderACap() {
    const rlim_t cap = MappedBytes() + (rlim_t{256} << 20);
    const rlimit limit{cap, cap};
    ::setrlimit(RLIMIT_AS, &limit);
    TextureFile image;
    std::string why;
    const bool read =
        image.Read(std::filesystem::path(Fixture("overlong_chunk.png")).parent_path(),
                   std::filesystem::path(Fixture("overlong_chunk.png")).filename().string(),
                   TextureFile::MAX_SIDE, why);
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(!read && why.find("outofmem") == std::string::npos ? 0 : 1);
}
#endif

// The decoder grows its buffer to the length the chunk claims before it finds the bytes missing:
// gigabytes reserved for a file of 70 bytes, which TextureFile's size limits mean to prevent.
// Under a cap of 256 MB more address space the decoder would then fail for want of memory
// instead; TextureFile must refuse such a file before decoding it.
TEST(TextureFileFuzzedTest, AnImageDataChunkLongerThanTheFileReservesNoMemoryForIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address space cap";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadOverlongChunkUnderACap(), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace

namespace {

// A 14-byte JPEG whose Huffman table counts add up to more than 256 made the image decoder write
// out of bounds. Only PNG files are read, so it never reaches the decoder.
TEST(TextureFileFuzzedTest, AFileThatIsNotAPngIsRefusedBeforeDecoding) {
    engine::TextureFile image;
    std::string why;
    const std::filesystem::path file = Fixture("huffman_overflow.jpg");
    EXPECT_FALSE(image.Read(file.parent_path(), file.filename().string(),
                            engine::TextureFile::MAX_SIDE, why));
    EXPECT_NE(why.find("is not a PNG file"), std::string::npos) << why;
}

}  // namespace
