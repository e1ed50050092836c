/*
 * Builds elevation tiles from a HeightSource and serves them over loopback HTTP for the online
 * source's tests. DemTilesAlong picks the tiles a line of sight crosses, MakeDemTile encodes each
 * one's heights into RGB bytes, and EncodePng turns those into PNG bytes. The resulting
 * path-to-bytes map goes to TileServer, whose UrlTemplate points a client at it and whose
 * requests() counts what was fetched. The server thread runs from construction until destruction.
 */
#pragma once
// Elevation tiles made from a height source, and a tiny HTTP server on 127.0.0.1 that serves
// them, for the online source's tests.
#include <arpa/inet.h>
#include <gdal.h>
#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "terrain/dem_tiles.h"

namespace tovenka {

// PNG bytes of an image of 8-bit bands, through GDAL's memory file system.
inline std::string EncodePng(int width, int height, const std::vector<std::vector<std::uint8_t>>& bands) {
    // Registration lets GDALGetDriverByName find the MEM and PNG drivers.
    GDALAllRegister();
    GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", width, height, static_cast<int>(bands.size()), GDT_Byte, nullptr);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // GDALRasterIO takes a non-const buffer for both directions; with GF_Write it only reads
        // from it. Band b goes to GDAL band b + 1.
        const CPLErr e = GDALRasterIO(GDALGetRasterBand(mem, static_cast<int>(b) + 1), GF_Write, 0, 0, width, height,
                                      const_cast<std::uint8_t*>(bands[b].data()), width, height, GDT_Byte, 0, 0);
        (void)e;
    }
    // Each call gets its own /vsimem name, so repeated or concurrent encodes never share a memory
    // file.
    static std::atomic<int> counter{0};
    const std::string name = "/vsimem/test_tile_" + std::to_string(counter++) + ".png";
    GDALClose(GDALCreateCopy(GDALGetDriverByName("PNG"), name.c_str(), mem, FALSE, nullptr, nullptr, nullptr));
    GDALClose(mem);
    vsi_l_offset size = 0;
    // Passing TRUE hands the buffer to the caller and removes the memory file, which is why
    // CPLFree releases it below.
    GByte* data = VSIGetMemFileBuffer(name.c_str(), &size, TRUE);
    std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    CPLFree(data);
    return bytes;
}

// A dem_png tile of the source's heights at the pixels' centres (no height where it has none).
inline std::string MakeDemTile(const HeightSource& source, const TileKey& key) {
    std::vector<std::vector<std::uint8_t>> rgb(3, std::vector<std::uint8_t>(demTileSize * demTileSize));
    for (int row = 0; row < demTileSize; ++row) {
        for (int column = 0; column < demTileSize; ++column) {
            // Global pixel coordinates at the tile's zoom, taken at the pixel's centre, give the
            // sampled position.
            const HeightNode p = PositionOfPixel(key.x * demTileSize + column + 0.5, key.y * demTileSize + row + 0.5, key.z);
            const auto h = source.HeightAt(p.latitude, p.longitude);
            // 1 << 23 (8388608) is the code for a pixel with no height.
            std::int32_t x = 1 << 23;
            if (h) {
                // Heights are stored in centimetres as 24-bit two's complement: -1.50 m gives
                // -150, which becomes 16777066.
                x = static_cast<std::int32_t>(std::lround(*h * 100));
                if (x < 0) x += 1 << 24;
            }
            const std::size_t n = static_cast<std::size_t>(row) * demTileSize + column;
            // The value is split into high, middle and low bytes for R, G and B: 3776.00 m gives
            // 377600, which is 0x05C300, so R 5, G 195, B 0.
            rgb[0][n] = static_cast<std::uint8_t>(x >> 16);
            rgb[1][n] = static_cast<std::uint8_t>(x >> 8);
            rgb[2][n] = static_cast<std::uint8_t>(x);
        }
    }
    return EncodePng(demTileSize, demTileSize, rgb);
}

// Serves fixed answers by path on 127.0.0.1 at a free port, "404" for anything else.
class TileServer {
public:
    explicit TileServer(std::map<std::string, std::string> files) : files_(std::move(files)) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, and getsockname reads back which one it
        // chose.
        address.sin_port = 0;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(socket_, 16);
        // The thread starts only after listen, so its first accept has a listening socket.
        thread_ = std::thread([this] { Serve(); });
    }
    ~TileServer() {
        // Shutting down and closing the socket makes the pending accept fail; Serve returns on
        // that negative result, and join waits for it.
        stopping_ = true;
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        thread_.join();
    }
    std::string UrlTemplate() const { return "http://127.0.0.1:" + std::to_string(port_) + "/{z}/{x}/{y}.png"; }
    int requests() const { return requests_; }

private:
    // Serves one connection at a time, reading until the blank line that ends the headers or until
    // the peer stops sending.
    void Serve() {
        while (!stopping_) {
            const int client = ::accept(socket_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            ++requests_;
            // The path is the token between the first two spaces of the request line: "GET
            // /1/2/3.png HTTP/1.1" yields "/1/2/3.png".
            const std::size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            const auto it = files_.find(path);
            const std::string body = it == files_.end() ? std::string("not found") : it->second;
            const std::string head = std::string(it == files_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                                     "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n";
            const std::string reply = head + body;
            for (std::size_t sent = 0; sent < reply.size();) {
                // The loop covers partial sends, and MSG_NOSIGNAL keeps a client that hung up from
                // raising SIGPIPE.
                const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(client);
        }
    }

    std::map<std::string, std::string> files_;
    int socket_ = -1;
    int port_ = 0;
    // Both the test thread and the server thread touch stopping_ and requests_, so they are
    // atomic.
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// The tiles of the source along the straight line between two positions (with a margin of
// about 100 m, for the pixels at tiles' edges), by their server path "/z/x/y.png".
inline std::map<std::string, std::string> DemTilesAlong(const HeightSource& source, double fromLatitude,
                                                        double fromLongitude, double toLatitude, double toLongitude) {
    std::map<std::string, std::string> files;
    // This samples 201 points, both ends included, and checks a 3 by 3 set of offsets around each.
    constexpr int steps = 200;
    for (int n = 0; n <= steps; ++n) {
        const double latitude = fromLatitude + (toLatitude - fromLatitude) * n / steps;
        const double longitude = fromLongitude + (toLongitude - fromLongitude) * n / steps;
        for (const double dLatitude : {-0.001, 0.0, 0.001}) {
            for (const double dLongitude : {-0.001, 0.0, 0.001}) {
                const TilePixel p = PixelOf(latitude + dLatitude, longitude + dLongitude, demTileZoom);
                // Integer division of global pixel coordinates by the tile size gives the tile's
                // column and row.
                const TileKey key{demTileZoom, static_cast<int>(p.x / demTileSize), static_cast<int>(p.y / demTileSize)};
                // A hostless template makes the keys the same paths the server sees in requests,
                // and the count check encodes each tile only once.
                const std::string path = DemTileUrl("/{z}/{x}/{y}.png", key);
                if (!files.count(path)) files[path] = MakeDemTile(source, key);
            }
        }
    }
    return files;
}

}  // namespace tovenka
