# Game engine targets (cards, rules, game, board, theme).
