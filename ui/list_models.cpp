/*
 * Holds menu, menu item and dialog button records as rows of QVariants that Qt views read by role.
 * Each derived setter keeps a copy of its records, flattens them into rows in the column order of
 * its role names, and hands them to set_rows, which signals only what differs from the old rows. A
 * menu's row carries a pointer to a nested item model, so a change inside a menu is signalled by
 * that nested model while the menu's own row stays equal.
 */
#include "list_models.h"

RecordListModel::RecordListModel(std::vector<QByteArray> role_names, QObject* parent)
    : QAbstractListModel(parent), role_names_(std::move(role_names)) {}

// A valid parent is a row of this flat list, and rows have no children.
int RecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    // Roles count up from Qt::UserRole in the order of role_names_, so Qt::UserRole + 2 reads
    // column 2. Qt's built-in roles lie below it and give a negative column.
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || column < 0 ||
        column >= static_cast<int>(role_names_.size()))
        return {};
    return rows_[index.row()][column];
}

QHash<int, QByteArray> RecordListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (size_t i = 0; i < role_names_.size(); ++i)
        names.insert(Qt::UserRole + static_cast<int>(i), role_names_[i]);
    return names;
}

QVariant RecordListModel::get(int row, const QString& role) const {
    for (size_t i = 0; i < role_names_.size(); ++i)
        if (role_names_[i] == role.toUtf8())
            return data(index(row), Qt::UserRole + static_cast<int>(i));
    return {};
}

void RecordListModel::set_rows(std::vector<std::vector<QVariant>> rows) {
    const int old_count = count();
    const int new_count = static_cast<int>(rows.size());
    const int kept = std::min(old_count, new_count);
    // Going from 5 rows to 3, kept is 3: rows 0 to 2 are compared in place, then rows 3 and 4 are
    // removed.
    for (int r = 0; r < kept; ++r) {
        if (rows_[r] == rows[r])
            continue;
        rows_[r] = std::move(rows[r]);
        emit dataChanged(index(r), index(r));
    }
    if (new_count > old_count) {
        // Qt wants the storage changed between the begin and end calls, and an inclusive range:
        // growing from 3 rows to 5 announces 3 to 4.
        beginInsertRows({}, old_count, new_count - 1);
        for (int r = old_count; r < new_count; ++r)
            rows_.push_back(std::move(rows[r]));
        endInsertRows();
    } else if (new_count < old_count) {
        beginRemoveRows({}, new_count, old_count - 1);
        rows_.resize(new_count);
        endRemoveRows();
    }
    if (new_count != old_count)
        emit count_changed();
}

MenuItemListModel::MenuItemListModel(QObject* parent)
    : RecordListModel({"accelerator", "id", "label", "kind", "checked", "enabled"}, parent) {}

void MenuItemListModel::set_items(const std::vector<MenuItemData>& items) {
    items_ = items;
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(items.size());
    // The values must stand in the order of the constructor's role names, because data() finds a
    // column by position alone.
    for (const MenuItemData& item : items)
        rows.push_back({item.accelerator, item.id, item.label, static_cast<int>(item.kind),
                        item.checked, item.enabled});
    set_rows(std::move(rows));
}

MenuListModel::MenuListModel(QObject* parent) : RecordListModel({"title", "items"}, parent) {}

void MenuListModel::set_menus(const std::vector<MenuData>& menus) {
    menus_ = menus;
    // Each menu's row model outlives the rewrite, so an open popup keeps its rows.
    while (item_models_.size() < menus.size())
        item_models_.push_back(new MenuItemListModel(this));
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(menus.size());
    for (size_t i = 0; i < menus.size(); ++i) {
        item_models_[i]->set_items(menus[i].items);
        rows.push_back({menus[i].title, QVariant::fromValue<QObject*>(item_models_[i])});
    }
    set_rows(std::move(rows));
    // Models of removed menus stay until the next longer list reuses them:
    // a delegate being torn down may still hold a pointer to one.
}

QObject* MenuListModel::items_at(int index) const {
    // The bound is menus_, since item_models_ may be longer after the list has shrunk.
    if (index < 0 || index >= static_cast<int>(menus_.size()))
        return nullptr;
    return item_models_[index];
}

QString MenuListModel::title_at(int index) const {
    if (index < 0 || index >= static_cast<int>(menus_.size()))
        return {};
    return menus_[index].title;
}

DialogButtonListModel::DialogButtonListModel(QObject* parent)
    : RecordListModel({"id", "label"}, parent) {}

void DialogButtonListModel::set_buttons(const std::vector<DialogButton>& buttons) {
    buttons_ = buttons;
    std::vector<std::vector<QVariant>> rows;
    for (const DialogButton& b : buttons)
        rows.push_back({b.id, b.label});
    set_rows(std::move(rows));
}
