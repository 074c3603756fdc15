#pragma once
// List models behind the window's list properties. The application rewrites
// its menus after every move, so each model updates its rows in place: rows
// that stay keep their delegates (and with them hover state), changed rows
// get dataChanged, and only a change of length inserts or removes rows.
#include "window_records.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

// Rows of plain values, one QVariant per role.
class RecordListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY count_changed)

public:
    RecordListModel(std::vector<QByteArray> role_names, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    // The value of `role` (by name) in row `row`, or undefined.
    Q_INVOKABLE QVariant get(int row, const QString& role) const;

signals:
    void count_changed();

protected:
    void set_rows(std::vector<std::vector<QVariant>> rows);

private:
    std::vector<QByteArray> role_names_;
    std::vector<std::vector<QVariant>> rows_;
};

// Roles: accelerator, id, label, kind (int), checked, enabled.
class MenuItemListModel : public RecordListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit MenuItemListModel(QObject* parent = nullptr);
    void set_items(const std::vector<MenuItemData>& items);
    const std::vector<MenuItemData>& items() const { return items_; }

private:
    std::vector<MenuItemData> items_;
};

// Roles: title, items (a MenuItemListModel that lives as long as its row).
class MenuListModel : public RecordListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit MenuListModel(QObject* parent = nullptr);
    void set_menus(const std::vector<MenuData>& menus);
    const std::vector<MenuData>& menus() const { return menus_; }

    // The rows of menu `index`, or null when there is no such menu.
    Q_INVOKABLE QObject* items_at(int index) const;
    Q_INVOKABLE QString title_at(int index) const;

private:
    std::vector<MenuData> menus_;
    std::vector<MenuItemListModel*> item_models_;  // children of this model
};

// Roles: id, label.
class DialogButtonListModel : public RecordListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit DialogButtonListModel(QObject* parent = nullptr);
    void set_buttons(const std::vector<DialogButton>& buttons);
    const std::vector<DialogButton>& buttons() const { return buttons_; }

private:
    std::vector<DialogButton> buttons_;
};
