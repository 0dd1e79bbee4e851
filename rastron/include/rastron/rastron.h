/* librastron: turns a GIF file into a BMP file image in memory.
 *
 * RASTRON(path) reads the GIF file at path (GIF87a or GIF89a), decodes its
 * first image and returns a block from malloc holding a complete BMP file
 * image: file header, 40-byte information header, colour table of 2, 16 or
 * 256 entries and the pixel rows at 1, 4 or 8 bits per pixel, bottom-up,
 * exactly as a .bmp file holds them. The block is the file-size field's bytes
 * plus 100 spare bytes. The caller owns it and releases it with free().
 *
 * The result is null when the file cannot be read, is not a GIF, holds no
 * image, has a picture wider or taller than 32767 pixels, or memory runs out;
 * nothing stays allocated then. Data that ends early still gives a picture
 * (the pixels it does not reach are colour index 0). Calls are independent of
 * each other. */
#ifndef RASTRON_RASTRON_H
#define RASTRON_RASTRON_H

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) void* RASTRON(const char* path);

#ifdef __cplusplus
}
#endif

#endif
