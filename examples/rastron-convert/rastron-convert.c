/* rastron-convert GIF BMP: converts a GIF file into a BMP file with
 * librastron, as a program outside the Pellix tree would use the library.
 *
 * Built against an installed librastron, either way:
 *   cc rastron-convert.c $(pkg-config --cflags --libs rastron) -o rastron-convert
 *   cmake -S . -B build && cmake --build build      (find_package(Rastron))
 *
 * Exit status: 0 written; 1 the GIF did not convert; 2 bad usage or the BMP
 * file could not be written. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <rastron/rastron.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: rastron-convert GIF BMP\n");
        return 2;
    }
    unsigned char* image = RASTRON(argv[1]);
    if (image == NULL) {
        fprintf(stderr, "rastron-convert: %s does not convert\n", argv[1]);
        return 1;
    }
    /* The image's length is its file-size field: little-endian, at offset 2. */
    const uint32_t size = (uint32_t)image[2] | (uint32_t)image[3] << 8 | (uint32_t)image[4] << 16 |
                          (uint32_t)image[5] << 24;
    FILE* out = fopen(argv[2], "wb");
    int written = out != NULL && fwrite(image, 1, size, out) == size;
    if (out != NULL && fclose(out) != 0) written = 0;
    free(image);
    if (!written) {
        fprintf(stderr, "rastron-convert: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
