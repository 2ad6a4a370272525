/*
 * Gives every QComboBox an accessibility interface that reports its name and its current item
 * separately. ListFactory is installed once by InstallAccessibleLists; for a combo box it builds
 * an AccessibleList, and for any other object it returns null so that Qt's own factories handle
 * it. Each query reads the box again through object().
 */
#include "accessible_list.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace vkt {

namespace {

class AccessibleList : public QAccessibleWidget {
public:
    explicit AccessibleList(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const QComboBox *box = list();
        switch (t) {
        case QAccessible::Name: {
            // Its accessible name, else its buddy label (QAccessibleWidget),
            // else what it shows.
            const QString name = QAccessibleWidget::text(t);
            // With no accessible name and no buddy label, the current item serves as the name.
            return name.isEmpty() ? value() : name;
        }
        case QAccessible::Value: return value();
        // Other texts come from the base class only while the object is still a combo box.
        default: return box ? QAccessibleWidget::text(t) : QString();
        }
    }
    QStringList actionNames() const override
    {
        // Show-menu comes first, ahead of the base class's actions.
        return QStringList(QAccessibleActionInterface::showMenuAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == QAccessibleActionInterface::showMenuAction() && list())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *list() const { return qobject_cast<QComboBox *>(object()); }
    QString value() const
    {
        const QComboBox *box = list();
        if (!box)
            return {};
        // An editable list reports its line edit's text, which may be typed and not one of the
        // items.
        return box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
    }
};

QAccessibleInterface *ListFactory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<QComboBox *>(object))
        return new AccessibleList(box);
    return nullptr;
}

} // namespace

void InstallAccessibleLists()
{
    // The static flag makes any later call return at once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&ListFactory);
}

} // namespace vkt
