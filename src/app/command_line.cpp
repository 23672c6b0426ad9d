#include "app/command_line.h"

namespace {

QString helpText() {
    return QStringLiteral(
        "Utilisation : orvelia [OPTION] [ADRESSE...]\n"
        "Orvelia - Tiny Powerful Web Browser, un petit navigateur web à onglets.\n"
        "\n"
        "Chaque ADRESSE s'ouvre dans un onglet. Si Orvelia tourne déjà pour cet utilisateur\n"
        "dans le même dossier, les adresses s'ouvrent dans la fenêtre déjà ouverte.\n"
        "\n"
        "Options :\n"
        "  -h, --help     affiche cette aide et quitte\n"
        "  -v, --version  affiche la version et quitte\n"
        "  --             la suite n'est faite que d'adresses\n");
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (optionsEnded || !argument.startsWith('-') || argument == QLatin1String("-")) {
            line.addresses.push_back(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return {CommandLineRequest::Help, {}, helpText()};
        } else if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            return {CommandLineRequest::Version, {}, QStringLiteral("Orvelia 4.2.2\n")};
        } else {
            return {CommandLineRequest::Refused,
                    {},
                    QStringLiteral("orvelia : option inconnue « %1 »\n"
                                   "Essayez « orvelia --help » pour en savoir plus.\n")
                        .arg(argument)};
        }
    }
    return line;
}
