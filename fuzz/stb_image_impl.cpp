// The image decoder the game links is Debian's libstb, built from this same header. The harnesses
// compile it here instead, so that libFuzzer sees coverage inside the decoder and the sanitizers
// check it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
