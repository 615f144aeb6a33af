// Parses and performs two queries through the installed library.

#include <taskary/Query.h>
#include <taskary/QueryResult.h>
#include <taskary/Runner.h>
#include <taskary/Todo.h>

#include <cstdio>
#include <string>

// Both queries use one store, so the search finds the item just added as number 0. The exit status
// is 1 when a line does not parse or the answers differ.
int main() {
  taskary::TaskaryM store;
  std::string answers;
  for (const char* line : {"add \"buy milk\" #shop", "search milk"}) {
    const auto parsed = taskary::queryParser(line);
    const auto* query = std::get_if<taskary::Query>(&parsed.result);
    if (query == nullptr) return 1;
    answers += taskary::toBytestring(taskary::performQuery(store, *query));
    answers += '\n';
  }
  // Printed before the comparison, so a mismatch shows what came back.
  std::fputs(answers.c_str(), stdout);
  return answers == "0\n1 item(s) found\n0 \"buy milk\" #shop\n" ? 0 : 1;
}
