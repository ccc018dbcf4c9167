#pragma once

// The machine's TCP sockets as the kernel lists them in /proc/net/tcp and /proc/net/tcp6, so a
// test can see what a socket it does not hold is doing: whether a port is listened on, and how
// many bytes wait unread or unacknowledged on one end of a connection.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The state numbers the tables use.
constexpr int ZJ_TCP_ESTABLISHED = 0x01;
constexpr int ZJ_TCP_LISTEN = 0x0A;

struct TcpSocketRow {
    int localPort = -1;
    int remotePort = -1;
    int state = 0;
    // On a connected socket: bytes sent but not yet acknowledged by the peer, and bytes
    // received but not yet read by the program that holds the socket.
    std::uint32_t sendQueue = 0;
    std::uint32_t receiveQueue = 0;
    std::string inode;
};

// Every socket of both tables (IPv4 and IPv6), in no particular order.
inline std::vector<TcpSocketRow> zj_tcpSockets() {
    // "address:port" with the port in hexadecimal; -1 when malformed.
    auto portOf = [](const std::string& endpoint) {
        const std::size_t colon = endpoint.rfind(':');
        if (colon == std::string::npos) return -1;
        return int(std::strtol(endpoint.c_str() + colon + 1, nullptr, 16));
    };
    std::vector<TcpSocketRow> rows;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // column titles
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
                inode;
            const std::size_t colon = queues.find(':');  // "sendQueue:receiveQueue", hexadecimal
            if (!fields || colon == std::string::npos) continue;
            TcpSocketRow row;
            row.localPort = portOf(local);
            row.remotePort = portOf(remote);
            row.state = int(std::strtol(state.c_str(), nullptr, 16));
            row.sendQueue = std::uint32_t(std::strtoul(queues.c_str(), nullptr, 16));
            row.receiveQueue = std::uint32_t(std::strtoul(queues.c_str() + colon + 1, nullptr, 16));
            row.inode = inode;
            rows.push_back(row);
        }
    }
    return rows;
}
