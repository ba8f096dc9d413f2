/*
 * Checks the HTTP reader that cuts a byte stream into requests. Pipelined requests come out the
 * same however the bytes are fed. A close or HTTP/1.0 ends keep-alive and stops further reading.
 * Oversized heads give 431 and oversized bodies 413, malformed input gives 400, earlier requests
 * are still handed out, and blank lines are dropped. The framer fills its own buffer and yields a
 * request, a closing rejection, or need_more.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alpaca/http_framer.h"
#include "alpaca/http_reader.h"

namespace {

const std::string get_slewing =
    "GET /api/v1/telescope/0/slewing?ClientID=1 HTTP/1.1\r\nHost: localhost\r\n\r\n";
// Content-Length 10 is exactly the length of ClientID=3.
const std::string put_abort =
    "PUT /api/v1/telescope/0/abortslew HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
    "Content-Length: 10\r\n\r\nClientID=3";

std::vector<http_reader::parsed> all(http_reader& reader) {
    std::vector<http_reader::parsed> out;
    while (reader.has_request()) out.push_back(reader.take_request());
    return out;
}

// Builds a GET whose head, including the closing blank line, is exactly total bytes. The prefix is
// 26 bytes and the line ends add 4, so a total of 100 gets 70 filler bytes.
std::string header_of_size(std::size_t total) {
    std::string head = "GET / HTTP/1.1\r\nX-Filler: ";
    head.append(total - head.size() - 4, 'a');
    return head + "\r\n\r\n";
}

} // namespace

TEST(http_reader, pipelined_requests_come_out_in_order_however_the_bytes_are_cut) {
    const std::string stream = get_slewing + put_abort + get_slewing;
    // One piece, single bytes and 7-byte pieces. substr clamps the last piece at the end of the
    // stream.
    for (const std::size_t piece : {stream.size(), std::size_t(1), std::size_t(7)}) {
        http_reader reader;
        for (std::size_t at = 0; at < stream.size(); at += piece) reader.feed(std::string_view(stream).substr(at, piece));
        const std::vector<http_reader::parsed> got = all(reader);
        ASSERT_EQ(got.size(), 3u) << "pieces of " << piece;
        EXPECT_EQ(got[0].raw, get_slewing);
        EXPECT_EQ(got[0].request.method, "GET");
        EXPECT_EQ(got[0].request.target, "/api/v1/telescope/0/slewing?ClientID=1");
        EXPECT_EQ(got[1].raw, put_abort);
        EXPECT_EQ(got[1].request.method, "PUT");
        EXPECT_EQ(got[1].request.body, "ClientID=3");
        EXPECT_EQ(got[1].request.content_type, "application/x-www-form-urlencoded");
        // HTTP/1.1 with no Connection header keeps the connection alive.
        EXPECT_TRUE(got[2].request.keep_alive);
        EXPECT_EQ(reader.failure(), 0);
        EXPECT_FALSE(reader.part_held());
    }
}

TEST(http_reader, a_request_that_closes_ends_the_reading) {
    http_reader reader;
    reader.feed("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n" + get_slewing);
    const std::vector<http_reader::parsed> got = all(reader);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].request.keep_alive);

    http_reader old;
    old.feed("GET /b HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(old.has_request());
    EXPECT_FALSE(old.take_request().request.keep_alive);
}

TEST(http_reader, requests_past_the_limits_or_malformed_fail_with_their_4xx) {
    struct case_ {
        const char* what;
        std::string bytes;
        int status;
    };
    std::string chunked = "PUT /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Five chunks of 0x4000 bytes make 81920. Four already reach 65536, so the fifth crosses the
    // limit, and no closing zero chunk is needed to fail.
    for (int i = 0; i < 5; ++i) chunked += "4000\r\n" + std::string(0x4000, 'b') + "\r\n";
    // Exactly the head limit and exactly 65536 body bytes both pass. One byte more, or an unended
    // head of over 20000 bytes, fails. A Content-Length of 65537 fails from the header alone.
    const case_ cases[] = {
        {"head of 8 KiB", header_of_size(max_http_head), 0},
        {"head one byte more", header_of_size(max_http_head + 1), 431},
        {"head without end", "GET / HTTP/1.1\r\nX: " + std::string(20000, 'a'), 431},
        {"body announced too large", "PUT /x HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", 413},
        {"body of 64 KiB", "PUT /x HTTP/1.1\r\nContent-Length: 65536\r\n\r\n" + std::string(65536, 'b'), 0},
        {"chunked body too large", chunked, 413},
        {"not HTTP", "HELLO WORLD\r\n\r\n", 400},
        {"bad header", "GET / HTTP/1.1\r\nNo colon here\r\n\r\n", 400},
        {"upgrade", "GET / HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n", 400},
    };
    for (const case_& c : cases) {
        http_reader reader;
        // A good request goes first so each case also shows that work done before the failure
        // survives.
        reader.feed(get_slewing + c.bytes);
        EXPECT_EQ(reader.failure(), c.status) << c.what;
        // The request before it is still handed out.
        ASSERT_TRUE(reader.has_request()) << c.what;
        EXPECT_EQ(reader.take_request().raw, get_slewing);
        if (c.status == 0) continue;
        // Nothing is read after a failure.
        reader.feed(get_slewing);
        EXPECT_FALSE(reader.has_request()) << c.what;
    }
}

TEST(http_reader, blank_lines_between_requests_are_not_kept) {
    http_reader reader;
    // 20000 bytes of CRLF leave nothing held, so blank lines cannot grow the buffer.
    for (int i = 0; i < 10000; ++i) reader.feed("\r\n");
    EXPECT_FALSE(reader.part_held());
    reader.feed(get_slewing);
    ASSERT_TRUE(reader.has_request());
    EXPECT_EQ(reader.take_request().raw, get_slewing);
}

TEST(http_request_framer, hands_out_requests_then_rejects_with_the_4xx) {
    http_request_framer framer;
    const std::string bytes = get_slewing + "BAD REQUEST\r\n\r\n";
    // space exposes the framer's writable buffer and commit marks how many bytes were written into
    // it; next then hands out one request per call.
    const std::span<char> space = framer.space();
    ASSERT_GE(space.size(), bytes.size());
    bytes.copy(space.data(), bytes.size());
    framer.commit(bytes.size());

    std::string request;
    EXPECT_EQ(framer.next(request), frame_status::request);
    EXPECT_EQ(request, get_slewing);
    EXPECT_EQ(framer.next(request), frame_status::reject);
    // The rejection is a whole 400 reply that also closes the connection.
    EXPECT_TRUE(framer.rejection().starts_with("HTTP/1.1 400 Bad Request\r\n")) << framer.rejection();
    EXPECT_NE(framer.rejection().find("Connection: close\r\n"), std::string::npos);

    http_request_framer quiet;
    // Nothing committed yet, so there is no request and no rejection.
    EXPECT_EQ(quiet.next(request), frame_status::need_more);
}
