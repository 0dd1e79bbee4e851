/* librastron: turns a GIF file into a BMP file image in memory.
 *
 * RASTRON(path) reads the GIF file at path, decodes its first image and
 * returns a block from std::malloc/malloc holding a complete BMP file image
 * (file header, information header, colour table, pixel rows). The caller owns
 * the block and releases it with free(). On any failure the result is null. */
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
