#pragma once

#include <cstdint>

#include "CLoaderFile.h"
#include "LoaderParams.h"
#include "Serialisable.h"

// The payloads of the loader's stages, read from the firmware file: the file
// is loaded and checked when the start stage is built, and the image goes out
// in blocks in the data stage. Tells the caller what happens through the
// message and progress callbacks.
class LoaderFileSerialisable : public Serialisable {
public:
    static constexpr int BLOCK_SIZE = 1024;
    static constexpr int MESSAGE_SIZE = 100;
    static constexpr int SECTORS = 7;

    explicit LoaderFileSerialisable(const LoaderParams& params);

    // The stage whose payload the next serialise builds (the frame's Prog).
    void SetStage(int stage) { m_stage = stage; }
    int Stage() const { return m_stage; }

    int serialise(unsigned char* dst) override;
    int progress() const override { return m_progress; }

    // Formats into the message text, cut to fit, and hands it on.
    void message_callback(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void progress_callback(int percent);

    const CLoaderFile& File() const { return m_file; }
    uint32_t Sent() const { return m_sent; }
    bool AllSent() const { return m_sent >= m_file.FileSize(); }
    const char* Message() const { return m_message; }

private:
    int Start();
    int Erase(unsigned char* dst);
    int Word(unsigned char* dst, uint32_t value);
    int Checksum(unsigned char* dst);
    int Data(unsigned char* dst);
    int ResultCode(int loaded);

    LoaderParams m_params;
    CLoaderFile m_file;
    uint32_t m_sent = 0;
    char m_message[MESSAGE_SIZE] = {};
    int m_progress = 0;
    int m_stage = 0;
};
