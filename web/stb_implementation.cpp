// The stb functions the renderer calls. The desktop links Debian's libstb, which has them
// compiled; the browser build compiles them from Debian's headers here.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
