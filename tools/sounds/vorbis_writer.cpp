/*
 * Encodes interleaved float samples into a complete Ogg Vorbis stream held in memory. The three
 * header packets go out first, then the samples are fed in chunks, and after each chunk drain
 * moves whatever the encoder has finished through the Ogg stream into the output bytes. A
 * zero-length write ends the input, after which a last drain and a flush bring out the rest.
 */
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The page only points into memory owned by the stream, so its bytes are copied before the next
// call on that stream.
void append_page(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Pulls every finished packet out of the analysis state into the stream and
// writes the pages that became complete.
void drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
           std::vector<unsigned char>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here: the block goes through the bitrate manager, which hands out the
        // packets below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) append_page(out, page);
        }
    }
}

}  // namespace

std::vector<unsigned char> encode_vorbis(std::span<const float> interleaved, int channels,
                                         long rate, float quality, std::uint32_t serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        // The info is the only state set up so far, so it alone is cleared before the throw.
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis encoder refuses these settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));

    std::vector<unsigned char> out;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page)) append_page(out, page);

    // Samples that do not fill a whole frame are left out: 7 samples on 2 channels give 3 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    const std::size_t chunk = 1024;
    for (std::size_t done = 0; done < frames; done += chunk) {
        // The last chunk may be short: 1174 frames go in as 1024 and then 150.
        const std::size_t n = std::min(chunk, frames - done);
        // Asked for anew for each chunk, as the encoder may move its storage; it has one array per
        // channel, hence the de-interleaving below.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t f = 0; f < n; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = interleaved[(done + f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain(dsp, block, stream, out);
    }
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page)) append_page(out, page);

    // Cleared in the reverse order of setup, because the block refers to the dsp state and that to
    // the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
