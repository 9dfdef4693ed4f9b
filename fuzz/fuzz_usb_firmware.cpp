// Arbitrary firmware files into the loader's file checks and stage payloads:
// once from a real file (whose size the checks can see) through every stage
// the upgrade builds, and once from a stream that cannot tell its size.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CLoaderFile.h"
#include "LoaderFileSerialisable.h"
#include "LoaderParams.h"
#include "USBInterface.h"
#include "USBMessageTable.h"

namespace {

void Stages(const std::string& path)
{
    LoaderParams params{};
    params.path = path.c_str();
    LoaderFileSerialisable loader(params);
    std::vector<unsigned char> frame(USBInterface::MAX_TX_PAYLOAD);
    loader.SetStage(USB_START_SOFTWARE_LOADER);
    if (loader.serialise(frame.data()) < 0) {
        return;
    }
    for (int stage : {USB_LOADER_ERASE_FLASH_SECTOR, USB_SET_LOADER_START_ADDRESS, USB_SET_LOADER_LENGTH,
                      USB_SEND_LOADER_CHECKSUM}) {
        loader.SetStage(stage);
        if (loader.serialise(frame.data()) > 8) {
            std::abort();
        }
    }
    loader.SetStage(USB_SET_LOADER_DATA);
    uint32_t sent = 0;
    int n = 0;
    while ((n = loader.serialise(frame.data())) > 0) {
        if (n > LoaderFileSerialisable::BLOCK_SIZE || loader.progress() > 90) {
            std::abort();
        }
        sent += static_cast<uint32_t>(n);
    }
    if (sent != loader.File().FileSize() || loader.progress() != 90) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = memfd_create("firmware", 0);
    if (fd < 0) {
        return 0;
    }
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    Stages("/proc/self/fd/" + std::to_string(fd));
    close(fd);

    std::vector<uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen needs a buffer even for empty input
    if (FILE* f = fmemopen(copy.data(), size, "rb")) {
        CLoaderFile file;
        file.LoadFile(f);
        std::fclose(f);
    }
    return 0;
}
