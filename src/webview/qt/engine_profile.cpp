/*
 * Makes the single shared profile on first use. A process that takes the lock file in the
 * persistent folder gets a named, disk-backed profile; any other process gets an off-the-record
 * one. Both belong to the application object. Release deletes the profile and frees the lock only
 * when it was the persistent one.
 */
#include "webview/qt/engine_profile.h"
#include "platform/text/qt/qt_text.h"

#include "platform/io/files.h"
#include "webview/qt/notifications.h"
#include "webview/qt/profile_downloads.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace webview {
namespace {

const QString STORAGE_NAME = QStringLiteral("Default");

QPointer<QWebEngineProfile>& profile() {
    static QPointer<QWebEngineProfile> shared;
    return shared;
}

QString lockPath() {
    return persistentProfileFolder() + QStringLiteral("/orvelia.lock");
}

QWebEngineProfile* makeProfile() {
    QObject* owner = QCoreApplication::instance();
    // The lock sits inside the folder it guards. Failing to take it yields an unnamed profile,
    // which is off the record.
    if (!platform::takeLock(platform::utf8(lockPath()))) return new QWebEngineProfile(owner);
    // A profile made with a storage name is persistent; the default profile of Qt 6 is not.
    auto* persistent = new QWebEngineProfile(STORAGE_NAME, owner);
    persistent->setPersistentStoragePath(persistentProfileFolder());
    return persistent;
}

} // namespace

QString persistentProfileFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/QtWebEngine/") + STORAGE_NAME;
}

QWebEngineProfile* sharedProfile() {
    if (!profile()) {
        profile() = makeProfile();
        // Sites are asked for French first, then English.
        profile()->setHttpAcceptLanguage(QStringLiteral("fr-FR,fr;q=0.9,en;q=0.8"));
        // Downloads and notifications are hooked only once, when the profile is made.
        saveDownloadsOf(profile());
        showNotificationsOf(profile());
    }
    return profile();
}

void releaseSharedProfile() {
    // Persistence is read before the delete, since the profile cannot be asked afterwards.
    const bool persistent = profile() && !profile()->isOffTheRecord();
    // The QPointer turns null after the delete, so the next sharedProfile builds a new profile.
    delete profile().data();
    if (persistent) platform::releaseLock(platform::utf8(lockPath()));
}

} // namespace webview
