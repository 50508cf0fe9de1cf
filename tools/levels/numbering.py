"""Level numbers. The generators know each level by its design id (the number in their function
and `define` names); a level's number is its catalogue position, counted from 1, because the
order texts of the remote settings name positions. Players meet positions
1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14 first, then 21 to 40, so the design ids are
placed for difficulty to rise along that play order (see docs/levels.md)."""

PLAY = [1, 5, 3, 17, 15, 13, 11, 7, 9, 18, 19, 16, 20, 2, 4, 6, 10, 12, 8, 14] + list(range(21, 41))
# Design ids from the gentlest to the hardest.
BY_DIFFICULTY = [1, 20, 5, 28, 24, 18, 2, 37, 13, 3, 12, 4, 40, 21, 11, 30, 22, 33, 23, 6,
                 10, 17, 26, 32, 29, 15, 27, 35, 9, 19, 8, 39, 31, 34, 14, 7, 16, 25, 36, 38]


def design_by_number():
    assert sorted(BY_DIFFICULTY) == list(range(1, len(PLAY) + 1))
    slots = [0] * len(PLAY)
    for played, position in enumerate(PLAY):
        slots[position - 1] = BY_DIFFICULTY[played]
    return slots


def number_of(design):
    """The level number (catalogue position from 1) of a design id."""
    return design_by_number().index(design) + 1
