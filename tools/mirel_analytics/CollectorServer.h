#pragma once
// The collector on a loopback HTTP port (cpp-httplib). Every answer allows any origin (the web
// build's page is served from elsewhere) and shows it Retry-After; preflight requests are answered.
#include <functional>
#include <string>

#include "tools/mirel_analytics/AnalyticsCollector.h"

namespace MirelTools {

class CollectorServer {
public:
    // `log` receives one line per request.
    CollectorServer(AnalyticsCollector& collector, std::function<void(const std::string&)> log);
    ~CollectorServer();
    CollectorServer(const CollectorServer&) = delete;
    CollectorServer& operator=(const CollectorServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free one); returns the port, or 0 when it cannot listen
    // there (a port already in use among the reasons).
    int Start(int port);
    void Stop();
    // "http://127.0.0.1:PORT/2/httpapi".
    std::string Endpoint() const;

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace MirelTools
