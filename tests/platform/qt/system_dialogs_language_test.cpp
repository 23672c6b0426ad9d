// The toolkit's own dialogs (colours, folders, files) speak French like the rest of the browser.

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(SystemDialogs, AreInFrench) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Voir dans :");
}
