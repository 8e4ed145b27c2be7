CardText {
}
