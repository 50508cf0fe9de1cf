"""Level numbers. The generators know each level by its design name (`design_<name>`); a level's
number is its catalogue position, counted from 1, because the order texts of the remote settings
name positions. Players meet positions 1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14 first,
then 21 onwards, so the designs are placed for difficulty to rise along that play order (see
docs/levels.md)."""

PLAY = [1, 5, 3, 17, 15, 13, 11, 7, 9, 18, 19, 16, 20, 2, 4, 6, 10, 12, 8, 14] + list(range(21, 51))
# Designs from the gentlest to the hardest.
BY_DIFFICULTY = [
    "feathers", "monkey", "zebra", "upside_down", "hen", "breakfast_egg", "whale", "noughts",
    "bird", "snowman", "rooster", "ladybug", "fishing", "caterpillar", "months", "fish_tree",
    "sunset", "cloud_sheep", "tv_plug", "ghosts", "apples", "age", "bulb", "stars", "day_moon",
    "circles", "bath", "shell_game", "all_but_nine", "race", "maze", "basket", "cats", "darkness",
    "empty_stomach", "miss_once", "candles", "matches", "snail", "five_fives", "stray_sheep",
    "hidden_cheese", "egg_hunt", "crosswind", "biggest_number", "purple_box", "lost_key",
    "hiding_cat", "fish_hook", "pop_balloon"]
DESIGNS = sorted(BY_DIFFICULTY)


def numbers():
    """Design name -> level number (catalogue position from 1)."""
    assert len(set(BY_DIFFICULTY)) == len(BY_DIFFICULTY) == len(PLAY)
    assert sorted(PLAY) == list(range(1, len(PLAY) + 1))
    return {design: PLAY[played] for played, design in enumerate(BY_DIFFICULTY)}


def number_of(design):
    return numbers()[design]
