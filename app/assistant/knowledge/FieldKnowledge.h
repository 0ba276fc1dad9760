#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What the assistant knows about one box of the CMS-1500 (02/12). Empty texts and lists are
// fields the entry does not have.
struct FieldKnowledge {
    QString box;
    QString name;
    QString description;
    QString instructions;
    QString tips;
    QString format;
    QStringList examples;
    std::vector<std::pair<QString, QString>> options; // key, explanation, in table order
    QStringList common_errors;
};

// The 49 box entries in form order.
const std::vector<FieldKnowledge>& field_knowledge();

// The columns of the service lines (24A to 24J) and the parts of Box 10 (10a to 10c): boxes the
// form has that the 49-box table folds into their parent. Looked up by box only; the knowledge
// search covers the 49 boxes, so its hits and scores stay as they were.
const std::vector<FieldKnowledge>& sub_box_knowledge();
