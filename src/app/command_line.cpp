/*
 * Turns the program's arguments into one request. Arguments are read left to right: plain ones,
 * and every one after "--", are collected as addresses. The first help, version or unknown option
 * ends the reading at once with that request and its text, and any addresses already collected are
 * dropped.
 */
#include "app/command_line.h"

#include "orvelia_version.h"

namespace {

std::string helpText() {
    return "Utilisation : orvelia [OPTION] [ADRESSE...]\n"
           "Orvelia - Tiny Powerful Web Browser, un petit navigateur web à onglets.\n"
           "\n"
           "Chaque ADRESSE s'ouvre dans un onglet. Si Orvelia tourne déjà pour cet utilisateur\n"
           "dans le même dossier, les adresses s'ouvrent dans la fenêtre déjà ouverte.\n"
           "\n"
           "Options :\n"
           "  -h, --help     affiche cette aide et quitte\n"
           "  -v, --version  affiche la version et quitte\n"
           "  --             la suite n'est faite que d'adresses\n";
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-" counts as an address, not an option, and after "--" even "-v" is an address.
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            line.addresses.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Example: for "x -h y" this returns Help at "-h", so "x" is dropped and "y" is never
            // read.
            return {CommandLineRequest::Help, {}, helpText()};
        } else if (argument == "--version" || argument == "-v") {
            return {
                CommandLineRequest::Version, {}, std::string("Orvelia ") + ORVELIA_VERSION + "\n"};
        } else {
            return {CommandLineRequest::Refused,
                    {},
                    "orvelia : option inconnue « " + argument +
                        " »\nEssayez « orvelia --help » pour en savoir plus.\n"};
        }
    }
    return line;
}
