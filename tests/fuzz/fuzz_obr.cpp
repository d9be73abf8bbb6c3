// Fuzz target: the object reader on arbitrary bytes, then the geometry
// operations the start-up applies to every mesh it loaded.
#include "mesh/olvbrush.h"
#include "tests/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return readFuzzInput(data, size, [](FILE *file) {
        COLVBrush object;
        if (!object.loadFromStream(file))
            return;
        for (CMesh *mesh : object.meshes) {
            mesh->scale(0.5f);
            mesh->invert();
            mesh->computeNormals();
        }
    });
}
