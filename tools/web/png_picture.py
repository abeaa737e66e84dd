"""A PNG picture's size and pixels, for the page's check, as netpbm's
pngtopam reads them: Debian's own PNG decoder on the command line, so that
the check needs no imaging library of Python's."""

import subprocess


class Picture:
    def __init__(self, png):
        self.png = png
        pam = subprocess.run(["pngtopam", "-alphapam"], input=png, capture_output=True, check=True).stdout
        header, _, self._samples = pam.partition(b"ENDHDR\n")
        fields = {}
        for line in header.decode("ascii").splitlines()[1:]:
            name, _, value = line.partition(" ")
            fields[name] = value
        if int(fields["MAXVAL"]) != 255:
            raise ValueError(f"a PNG of {fields['MAXVAL']} levels a sample, not 256")
        self.size = (int(fields["WIDTH"]), int(fields["HEIGHT"]))
        self._depth = int(fields["DEPTH"])
        self.mode = {1: "L", 2: "LA", 3: "RGB", 4: "RGBA"}[self._depth]

    @classmethod
    def open(cls, path):
        with open(path, "rb") as file:
            return cls(file.read())

    def __getitem__(self, point):
        """The (red, green, blue) of the pixel at (x, y)."""
        x, y = point
        start = (y * self.size[0] + x) * self._depth
        if self._depth < 3:
            return (self._samples[start],) * 3
        return tuple(self._samples[start:start + 3])

    def pixels(self):
        """Every pixel's (red, green, blue), row by row."""
        width, height = self.size
        return (self[x, y] for y in range(height) for x in range(width))

    def save(self, path):
        with open(path, "wb") as file:
            file.write(self.png)
