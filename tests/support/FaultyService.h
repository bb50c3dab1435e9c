#pragma once

#include "app/lookup/Settings.h"
#include "tests/support/LocalServer.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// A service of the test's own that answers each of its pick codes with one reply or one fault:
// "good", "pretty" and "empty" JSON, "unknown", "plain500", "missing", "nothttp", "cut", "slow"
// and "slower", "redirected" and "toftp", "html", "gbk" and "utf16" that only the engine reads,
// "large" and "endless" past the reply cap, "busy", "busyonce", "busylong", "busyagain" and
// "flaky" that ask to be asked again. Needs the application object.
class FaultyService {
public:
    // Short, so that a reply that never comes is given up soon.
    static constexpr int ShortTimeLimit = 1500;
    static constexpr int PatientTimeLimit = 5000;
    // The replies are a few KiB at most, but for those made to pass it.
    static constexpr int SmallCap = 4096;

    FaultyService();

    // The short time limit and the small cap.
    const app::Settings& settings() const { return m_settings; }
    // The same with a time limit that a busy machine's engine meets with room to spare.
    const app::Settings& patient() const { return m_patient; }
    QString link(const QString& pickCode) const;
    // The pick-code request as the service sees its target.
    QByteArray target(const QString& pickCode) const;
    const LocalServer& server() const { return m_server; }

private:
    LocalServer m_server;
    app::Settings m_settings;
    app::Settings m_patient;
};

// What a JSON line says of the files of the faulty service's pick codes that have addresses.
struct Expected {
    QStringList addresses;
    QJsonValue fileName;
};

Expected expectedFor(const QString& pickCode);
