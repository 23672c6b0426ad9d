#pragma once

// The French texts of the questions a page puts to the user.

#include <QString>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>

// "http://127.0.0.1:8080": the site an address belongs to, as the user knows it.
QString siteOf(const QUrl& address);

// A site (proxyHost empty) or a proxy asks for a user name and a password.
QString signInText(const QUrl& address, const QString& realm, const QString& proxyHost);

// "il n'est pas signé par une autorité de confiance": what is wrong with a certificate.
QString certificateProblem(QWebEngineCertificateError::Type type);
// The question whether to go on to the host despite the problem.
QString certificateQuestion(const QString& host, QWebEngineCertificateError::Type type);
// The message when the engine allows no going on.
QString certificateRefusal(const QString& host, QWebEngineCertificateError::Type type);

// "afficher des notifications": what a site asks to do; empty for a feature never granted.
QString featureRequest(QWebEnginePage::Feature feature);
QString permissionQuestion(const QUrl& origin, QWebEnginePage::Feature feature);
