// The RTF reader: templates of the data folder and files the user chooses.
#include "FuzzSupport.h"

#include "platform/richtext/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Bytes(data, size);
    (void)RichText::ReadRtf(input);
    try {
        (void)RichText::ReadWholeRtf(input);
    } catch (const RunTimeError& error) {
        if (error.Description().empty()) fuzz::Finding("a refused RTF text without a reason");
    }
    return 0;
}
