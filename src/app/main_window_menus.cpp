/*
 * Builds the page's popup menu and the main window's menu bar. Every item carries a command number
 * that the action table maps to an operation, so a command placed in both menus, such as
 * CMD_SHOW_SOURCE, runs the same row wherever it is chosen.
 */
#include "app/main_window_menus.h"

#include "browser/main_window.h"
#include "platform/gui/menus.h"

void createPageMenu() {
    // The popup is only built here; the main loop shows it at the pointer when a view reports
    // VIEW_MENU_REQUESTED.
    platform::createPopupMenu(PAGE_MENU);
    platform::addMenuItem(PAGE_MENU, CMD_BACK, "Précédent");
    platform::addMenuItem(PAGE_MENU, CMD_FORWARD, "Suivant");
    platform::addMenuItem(PAGE_MENU, CMD_CLOSE_TAB, "Fermer cet onglet");
    platform::addMenuItem(PAGE_MENU, CMD_NEW_TAB, "Ouvrir un nouvel onglet");
    platform::addMenuItem(PAGE_MENU, CMD_OPEN_SPLIT_VIEW,
                          "Ouvrir une nouvelle fenêtre de navigation");
    platform::addMenuSeparator(PAGE_MENU);
    platform::addMenuItem(PAGE_MENU, CMD_SAVE, "Enregistrer");
    platform::addMenuItem(PAGE_MENU, CMD_SAVE_AS, "Enregistrer Sous");
    platform::addMenuSeparator(PAGE_MENU);
    platform::addMenuItem(PAGE_MENU, CMD_SHOW_SOURCE, "Afficher le code source de la page");
    platform::addMenuItem(PAGE_MENU, CMD_OPEN_EXTERNAL,
                          "Ouvrir la page dans un navigateur externe");
}

void createMainMenuBar(int window) {
    platform::createMenuBar(MAIN_MENU_BAR, window);
    // Items are added in order after a title, so everything up to the "Affichage" title belongs
    // with "Fichier".
    platform::addMenuTitle(MAIN_MENU_BAR, "Fichier");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_NEW_TAB, "Nouvel onglet");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_NEW_WINDOW, "Nouvelle Fenêtre");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_NEW_SPLIT_WINDOW, "Nouvelle Fenêtre de navigation");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_OPEN_FILE, "Ouvrir");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_OPTIONS, "Options");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_RESTART, "Redémarrer le navigateur");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_QUIT, "Quitter");
    platform::addMenuTitle(MAIN_MENU_BAR, "Affichage");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_SHOW_SOURCE, "Afficher le code source de la page");
    // This carries the same command as "Nouvelle Fenêtre de navigation" under Fichier, so both
    // items run one row of the action table.
    platform::addMenuItem(MAIN_MENU_BAR, CMD_NEW_SPLIT_WINDOW, "Nouvel Element");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_OFFLINE_READING,
                          "Passer en mode lecture hors connection");
    platform::addMenuItem(MAIN_MENU_BAR, CMD_SHOW_HISTORY, "Afficher l'Historique");
}
