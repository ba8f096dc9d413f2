// Whether it is dark at the site: the Sun's altitude from the clock and the
// site's longitude (east positive) and latitude, to a fraction of a degree,
// which is all a choice of colours needs.

const radians = Math.PI / 180;

// The Sun's altitude in degrees at `date` seen from the site.
export function sun_altitude(date, longitude, latitude) {
  const days = (date.getTime() - Date.UTC(2000, 0, 1, 12)) / 86400000;
  const mean_longitude = 280.46 + 0.9856474 * days;
  const anomaly = (357.528 + 0.9856003 * days) * radians;
  const ecliptic = (mean_longitude + 1.915 * Math.sin(anomaly) + 0.02 * Math.sin(2 * anomaly)) * radians;
  const obliquity = (23.439 - 0.0000004 * days) * radians;
  const right_ascension = Math.atan2(Math.cos(obliquity) * Math.sin(ecliptic), Math.cos(ecliptic));
  const declination = Math.asin(Math.sin(obliquity) * Math.sin(ecliptic));
  const sidereal = (280.46061837 + 360.98564736629 * days + longitude) * radians;
  const hour_angle = sidereal - right_ascension;
  const site = latitude * radians;
  return (
    Math.asin(
      Math.sin(site) * Math.sin(declination) + Math.cos(site) * Math.cos(declination) * Math.cos(hour_angle),
    ) / radians
  );
}

// Dark from sunset to sunrise (the Sun's upper limb at the horizon).
export function is_dark(date, longitude, latitude) {
  return sun_altitude(date, longitude, latitude) < -0.833;
}
